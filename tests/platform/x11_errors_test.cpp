// X errors of the program's own connection are traced with the request that failed, in
// words, on the real X server of the test desktop.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QLoggingCategory>
#include <QTemporaryFile>
#include <cstdio>
#include <functional>

#include "platform/x11_connection.h"

#include <X11/Xlib.h>
#include <X11/Xlibint.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <unistd.h>

namespace {

// What `work` writes to stderr.
QByteArray StderrOf(const std::function<void()>& work) {
    QTemporaryFile file;
    if (!file.open())
        return "no temporary file";
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    dup2(file.handle(), STDERR_FILENO);
    work();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    file.seek(0);
    return file.readAll();
}

// Sends the request `minor` of the extension with major opcode `major`, with no data, as
// no client library would: for a minor code the extension does not have.
void SendBareRequest(Display* d, int major, int minor) {
    LockDisplay(d);
    auto* request = static_cast<xReq*>(_XGetRequest(d, static_cast<CARD8>(major), sz_xReq));
    request->data = static_cast<CARD8>(minor);
    UnlockDisplay(d);
}

// The major opcode of the extension `name`, which the connection is not told of (as its
// client library would tell it), or 0.
int UnknownExtension(Display* d, const char* name) {
    int major = 0, firstEvent = 0, firstError = 0;
    return XQueryExtension(d, name, &major, &firstEvent, &firstError) ? major : 0;
}

// No client has an id this high, so no window, segment or other resource has it.
constexpr XID kNoResource = 0x1fffffff;

}  // namespace

TEST(X11Errors, NameTheRequestThatFailed) {
    QLoggingCategory::setFilterRules(QStringLiteral("tarnevik.x11.debug=true"));
    Display* d = platform::x11::Connection();
    ASSERT_NE(d, nullptr);
    const int composite = UnknownExtension(d, "Composite");
    ASSERT_NE(composite, 0);
    const QByteArray badRequest = "BadRequest (invalid request code or no such operation)\n";
    const struct {
        const char* name;
        std::function<void()> request;
        QByteArray line;
    } cases[] = {
        {"core request", [d] { XMoveWindow(d, kNoResource, 1, 1); },
         "tarnevik: X_ConfigureWindow failed: BadWindow (invalid Window parameter)\n"},
        {"extension request the error database names",
         [d] {
             XShmSegmentInfo segment{};
             segment.shmseg = kNoResource;
             XShmDetach(d, &segment);
         },
         "tarnevik: X_ShmDetach failed: BadShmSeg (invalid shared segment parameter)\n"},
        {"extension request with a core error",
         [d] { XTestFakeKeyEvent(d, 0, True, CurrentTime); },  // keycode 0 is never a key
         "tarnevik: X_XTestFakeInput failed: BadValue (integer parameter out of range for "
         "operation)\n"},
        {"extension request the error database does not name",
         [d] { SendBareRequest(d, XInitExtension(d, "XTEST")->major_opcode, 99); },
         "tarnevik: XTEST request 99 failed: " + badRequest},
        {"request of an extension the connection does not know",
         [d, composite] { SendBareRequest(d, composite, 99); },
         QByteArray("tarnevik: X request ") + QByteArray::number(composite) +
             ".99 failed: " + badRequest},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::x11::ErrorTrap trap;
        bool failed = false;
        const QByteArray err = StderrOf([&] {
            c.request();
            failed = trap.failed();
        });
        EXPECT_TRUE(failed);
        EXPECT_EQ(err.toStdString(), c.line.toStdString());
    }
}
