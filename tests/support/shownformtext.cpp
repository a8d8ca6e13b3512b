#include "support/shownformtext.h"

#include "platform/gui/xbevelbutton.h"
#include "platform/gui/xcheckbox.h"
#include "platform/gui/xlabel.h"
#include "platform/gui/xpopupmenu.h"
#include "platform/gui/xtabpanel.h"

#include <QStringList>

QString shownFormText(FormControl* c)
{
    if (auto* l = dynamic_cast<XLabel*>(c))
        return l->text();
    if (auto* b = dynamic_cast<XBevelButton*>(c))
        return b->caption();
    if (auto* b = dynamic_cast<XCheckBox*>(c))
        return b->caption();
    QStringList parts;
    if (auto* p = dynamic_cast<XPopupMenu*>(c))
        for (int64_t i = 0; i < p->listCount(); ++i)
            parts << p->rowText(i);
    if (auto* t = dynamic_cast<XTabPanel*>(c))
        for (int64_t i = 0; i < t->pageCount(); ++i)
            parts << t->pageCaption(i);
    return parts.join('|');
}
