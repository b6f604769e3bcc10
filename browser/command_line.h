#pragma once

#include <QPoint>
#include <QSize>
#include <QString>
#include <optional>

// What browser's command line asks for.
//
// The command line is the HTML, the separator "_air_,_" and a size field: empty (the
// window at its designed size), "w:h" (the web view's size in pixels) or "w:h:x:y" (the
// same, then the window's top left corner on the screen). Text after a second separator
// is ignored; only the size field is split at ":", so HTML may hold ":".
//
// tarnevik_one's web view and print commands pass "_tarnevik_html_|||page|||size",
// "_tarnevik_url_|||address|||size" and "page|||size"; a command line without the
// separator is read in those forms, the size field being the text after the last "|||".
namespace browser {

// The largest web view whose window still fits in 32767 twips each way.
constexpr int kMaxViewWidth = 2171;
constexpr int kMaxViewHeight = 2150;

struct Request {
    enum class Action {
        End,        // a command line that cannot be read: end at once, without a window
        ShowEmpty,  // a size field of another count of fields: an empty designed window
        Show,       // show `content`
    };
    Action action = Action::End;
    bool address = false;  // `content` is an address to open, not HTML to write
    QString content;
    std::optional<QSize> viewSize;  // pixels; none: the window's designed size
    std::optional<QPoint> topLeft;  // pixels; none: centred on the screen
};

Request ReadCommandLine(const QString& commandLine);

}  // namespace browser
