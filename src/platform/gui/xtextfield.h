#pragma once
// Text field: one line of free text. TextChange follows every change of the
// text, also one made by code (and only when the text really changes). The
// wheel goes to MouseWheel and no further. A member of a control array gets
// its index before anything else.
// (The menu's shortcuts win over the field's own key bindings through the
// menu layer's application-wide filter.)
#include "platform/gui/formcontrol.h"
#include "platform/gui/wheeladapter.h"

#include <QLineEdit>

class XTextField : public QLineEdit, public FormControl {
    Q_OBJECT
public:
    explicit XTextField(QWidget* parent = nullptr, int64_t index = kNotAControlArray);
    void applyProperty(const PropertyEntry& entry) override;

    // Text set by code shows from its start, as a field the user has not
    // touched does: QLineEdit's own setText leaves the cursor at the end, so
    // a narrow field would show the tail of a long number. What the user
    // types keeps QLineEdit's behaviour.
    void setText(const QString& text);

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    events::Plain onTextChange;
    events::MouseWheel onMouseWheel;
    WheelAdapter wheel_;
};
