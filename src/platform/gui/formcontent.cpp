#include "platform/gui/formcontent.h"

#include <QResizeEvent>

FormContent::FormContent(QWidget* parent) : QWidget(parent) {}

void FormContent::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (resized_)
        resized_(event->size());
}
