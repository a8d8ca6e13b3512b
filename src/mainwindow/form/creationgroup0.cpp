#include "mainwindow/mainwindowform.h"

namespace mainwindowform {

CreationGroup group0()
{
    return {};
}

}  // namespace mainwindowform
