#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

namespace platform {

// A system-wide hotkey: a passive grab of one key with its modifiers on the root window,
// made on the toolkit's own X connection so that the key presses arrive in the program's
// event stream, where a native event filter picks them out. The key is grabbed once for
// every combination of Caps Lock and Num Lock, so those locks do not hide it.
//
// The key is named by its virtual-key code, as the key-name table hands them out ("A" to
// "Z" and "0" to "9" are their character codes). The modifiers are the flags of the
// hotkey interface: 1 Alt, 2 Control, 4 Shift, combined freely.
class GlobalHotkey : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    enum Modifier { Alt = 1, Control = 2, Shift = 4 };

    explicit GlobalHotkey(QObject* parent = nullptr);
    ~GlobalHotkey() override;

    // Releases any key held, then grabs this one. False, with nothing grabbed, when there is
    // no X server, the code names no key of the keymap (code 0 among them) or another
    // program holds the combination.
    bool Register(int modifiers, int virtualKey);
    // Releases the key; nothing when none is held.
    void Unregister();
    bool registered() const { return keycode_ != 0; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    // The key was pressed with exactly its modifiers (locks aside).
    void pressed();

private:
    unsigned keycode_ = 0;
    unsigned modifiers_ = 0;  // X modifier mask
    unsigned lockMasks_[4] = {};
};

}  // namespace platform
