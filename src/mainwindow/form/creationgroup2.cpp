#include "mainwindow/mainwindowform.h"

namespace mainwindowform {

CreationGroup group2()
{
    return {};
}

}  // namespace mainwindowform
