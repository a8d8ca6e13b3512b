#include "platform/services/contextmenupresenter.h"

#include <QAction>
#include <QMenu>
#include <atomic>

namespace {

class QtContextMenuPresenter : public ContextMenuPresenter {
public:
    int choose(const QStringList& items, const QPoint& globalPos) override
    {
        if (items.isEmpty())
            return -1;
        QMenu menu;
        for (int i = 0; i < items.size(); ++i) {
            // Texts are shown as they are: "&" is no access-key mark here.
            QString text = items[i];
            menu.addAction(text.replace(QLatin1Char('&'), QStringLiteral("&&")))->setData(i);
        }
        const QAction* picked = menu.exec(globalPos);
        return picked ? picked->data().toInt() : -1;
    }
};

std::atomic<ContextMenuPresenter*> gInstalled{nullptr};

}

ContextMenuPresenter& ContextMenuPresenter::current()
{
    static QtContextMenuPresenter qtPresenter;
    ContextMenuPresenter* installed = gInstalled.load();
    return installed ? *installed : qtPresenter;
}

ContextMenuPresenter* ContextMenuPresenter::install(ContextMenuPresenter* presenter)
{
    return gInstalled.exchange(presenter);
}
