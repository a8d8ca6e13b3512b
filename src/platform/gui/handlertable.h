#pragma once
// A window's table of event handlers: rows of {handler name, member function}.
// The form builder looks a binding's handler up by name here and connects it
// to the control's event; a name the table lacks stops the build.
//
//   const HandlerTable<MainWindow>& MainWindow::handlerTable()
//   {
//       static const HandlerTable<MainWindow> table{
//           {"ListboxFileList_Change", &MainWindow::ListboxFileList_Change},
//           {"CanvasWaterfall_MouseDown", &MainWindow::CanvasWaterfall_MouseDown},
//       };
//       return table;
//   }
//
// A method receives the event's arguments (eventsignatures.h), optionally
// preceded by the control that raised the event as a reference to its wrapper
// class: both `bool CanvasWaterfall_MouseDown(int64_t x, int64_t y)` and
// `bool CanvasWaterfall_MouseDown(XCanvas& c, int64_t x, int64_t y)` bind to a
// canvas's MouseDown. Argument and result types must match the event's
// exactly; a mismatch, or a control of another class, stops the build.
#include <QObject>

#include <any>
#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

template <class W>
class HandlerTable {
public:
    // Makes the handler for one control of `window`: a std::function of the
    // event's signature in a std::any, or an empty std::any and `error`.
    using Maker = std::function<std::any(W& window, QObject* control, std::string& error)>;

    struct Row {
        template <class R, class... A>
        Row(std::string handlerName, R (W::*method)(A...))
            : name(std::move(handlerName)), make(maker(method))
        {
        }
        std::string name;
        Maker make;
    };

    HandlerTable() = default;
    HandlerTable(std::initializer_list<Row> rows) : rows_(rows) {}
    const std::vector<Row>& rows() const { return rows_; }

private:
    template <class T>
    static constexpr bool isControlArgument =
        std::is_lvalue_reference_v<T> && std::is_base_of_v<QObject, std::remove_cvref_t<T>>;

    template <class R, class... A>
    static Maker maker(R (W::*method)(A...))
    {
        if constexpr (sizeof...(A) > 0) {
            using First = std::tuple_element_t<0, std::tuple<A...>>;
            if constexpr (isControlArgument<First>)
                return withControl(method);
            else
                return withoutControl(method);
        } else {
            return withoutControl(method);
        }
    }

    template <class R, class... A>
    static Maker withoutControl(R (W::*method)(A...))
    {
        return [method](W& window, QObject*, std::string&) -> std::any {
            W* w = &window;
            return std::function<R(A...)>(
                [w, method](A... args) -> R { return (w->*method)(std::forward<A>(args)...); });
        };
    }

    template <class R, class C, class... Rest>
    static Maker withControl(R (W::*method)(C&, Rest...))
    {
        return [method](W& window, QObject* control, std::string& error) -> std::any {
            C* c = dynamic_cast<C*>(control);
            if (!c) {
                error = "the handler expects a control of another class";
                return {};
            }
            W* w = &window;
            return std::function<R(Rest...)>([w, c, method](Rest... args) -> R {
                return (w->*method)(*c, std::forward<Rest>(args)...);
            });
        };
    }

    std::vector<Row> rows_;
};
