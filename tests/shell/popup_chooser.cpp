/*
 * Watches every 20 ms for the application's active popup to be a visible menu, records its title
 * and item texts, and then either chooses the enabled item whose text equals the caption, by
 * making it active and pressing Return, or presses Esc. Only the first menu is handled, since the
 * timer stops once one is seen. waitAnswered lets the event loop run until then, and that is what
 * lets the timer poll.
 */
#include "tests/shell/popup_chooser.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

PopupChooser::PopupChooser(const QString& caption) : caption_(caption) {
    connect(&timer_, &QTimer::timeout, this, &PopupChooser::poll);
    timer_.start(20);
}

bool PopupChooser::waitAnswered(int timeoutMs) {
    // The default of 10 seconds bounds the wait when no menu ever opens.
    return QTest::qWaitFor([this] { return answered_; }, timeoutMs);
}

void PopupChooser::poll() {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || !menu->isVisible())
        return;
    // Stopped before the keys are sent so that the same menu is never handled twice.
    timer_.stop();
    opened_ = true;
    title = menu->title();
    QAction* chosen = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        items << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)"));
        // The caption must match the action text exactly, with any '&' in it. A disabled item is
        // never chosen, and with duplicate captions the last enabled one wins.
        if (!caption_.isEmpty() && action->text() == caption_ && action->isEnabled())
            chosen = action;
    }
    if (chosen) {
        menu->setActiveAction(chosen);
        QTest::keyClick(menu, Qt::Key_Return);
    } else {
        QTest::keyClick(menu, Qt::Key_Escape);
    }
    answered_ = true;
}
