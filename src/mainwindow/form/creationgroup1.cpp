#include "mainwindow/mainwindowform.h"

namespace mainwindowform {

CreationGroup group1()
{
    return {};
}

}  // namespace mainwindowform
