#ifndef DIALOGWATCHER_H
#define DIALOGWATCHER_H

// What the window tests use to answer the dialogs that the window opens.

#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QString>
#include <QTimer>

#include <functional>
#include <utility>

// Hands every dialog of type Dialog that comes up to `handle`, which closes it.
// The modal dialog runs its own event loop, in which the timer keeps firing.
template <class Dialog> class DialogWatcher
{
public:
    explicit DialogWatcher(std::function<void(Dialog *)> handle) : handle(std::move(handle))
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<Dialog *>(window);
                if (dialog && dialog->isVisible())
                    this->handle(dialog);
            }
        });
        timer.start(10);
    }

private:
    std::function<void(Dialog *)> handle;
    QTimer timer;
};

struct ShownBox {
    QString title;
    QString text;
    QWidget *parent;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
};

// Records and closes every message box shown while it lives.
class MessageBoxes
{
public:
    QList<ShownBox> shown;

private:
    DialogWatcher<QMessageBox> closer{[this](QMessageBox *box) {
        shown.append({box->windowTitle(), box->text(), box->parentWidget(), box->icon(),
                      box->standardButtons()});
        box->done(QMessageBox::Ok);
    }};
};

#endif // DIALOGWATCHER_H
