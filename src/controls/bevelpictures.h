#pragma once
// The faces of the four canvas step buttons, "bevel1" to "bevel4", loaded by
// name on first use and shared for the rest of the run. A face that cannot be
// loaded is looked for again at the next call.
#include <QImage>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class BevelPictures {
public:
    // Loads a picture by resource name; nullopt when there is none.
    using Loader = std::function<std::optional<QImage>(const std::string& name)>;

    explicit BevelPictures(Loader loader = builtInLoader());

    // The picture, or null when it cannot be loaded. Every caller gets the
    // same object.
    std::shared_ptr<const QImage> bevel1();
    std::shared_ptr<const QImage> bevel2();
    std::shared_ptr<const QImage> bevel3();
    std::shared_ptr<const QImage> bevel4();
    std::shared_ptr<const QImage> byIndex(int oneBased);

    // The process-wide instance the paint handlers use.
    static BevelPictures& shared();

    // The pictures supplied with the program: 30 x 22 faces whose arrows fit
    // the buttons' actions (start up, end down, end up, start down).
    static Loader builtInLoader();

private:
    struct Slot {
        bool askedFor = false;
        std::shared_ptr<const QImage> cached;
    };
    std::shared_ptr<const QImage> picture(int index);

    Loader loader_;
    Slot slots_[4];
};
