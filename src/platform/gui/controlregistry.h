#pragma once
// The controls a window holds, by name (and index for control-array
// members), in creation order. Names are unique without regard to case,
// except among the members of one control array. Changes may only be made on
// the GUI thread.
#include "platform/gui/formcontrol.h"

#include <QPointer>

#include <string>
#include <vector>

class ControlRegistry {
public:
    // Throws FormBuildError for a name already in use, ThreadAccessingUIException off the GUI thread.
    void add(const std::string& name, int64_t index, FormControl* control);

    // Null when the window holds no such control.
    FormControl* byName(const std::string& name) const;
    FormControl* byNameIndex(const std::string& name, int64_t index) const;

    std::vector<FormControl*> inCreationOrder() const;
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::string name;
        int64_t index;
        QPointer<QObject> object;  // the control may be deleted by its window
        FormControl* control;
    };
    const Entry* find(const std::string& name, int64_t index) const;
    std::vector<Entry> entries_;
};
