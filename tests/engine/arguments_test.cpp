#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QRandomGenerator>

#include "engine/arguments.h"
#include "engine/commands/commands.h"
#include "engine/script_error.h"
#include "tests/engine/engine_fixture.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

struct FieldCase {
    const char* args;
    const char* separator;
    int index;
    const char* expected;  // nullptr: the evaluation fails
};

class Arguments : public EngineTest {};

}  // namespace

TEST_F(Arguments, CuttingAndEvaluatingFields) {
    run.variables.set(QStringLiteral("name"), QStringLiteral("Tom"));
    run.variables.set(QStringLiteral("age"), QStringLiteral("30"));
    run.variables.set(QStringLiteral("Total"), QStringLiteral("upper"));
    const FieldCase cases[] = {
        // One quoted literal holds the separator and serves every index.
        {R"("a,b")", ",", 0, "a,b"},
        {R"("a,b")", ",", 3, "a,b"},
        // Two literals are two fields.
        {R"("a","b")", ",", 0, "a"},
        {R"("a","b")", ",", 1, "b"},
        // A literal holding a comma beside another literal: split at every comma; the
        // pieces that are no longer whole literals are bare words, so empty.
        {R"("a,b","c")", ",", 0, ""},
        {R"("a,b","c")", ",", 1, ""},
        {R"("a,b","c")", ",", 2, "c"},
        // Bare words and numbers without a point are empty; with a point they pass.
        {"hello", ",", 0, ""},
        {"1000", ",", 0, ""},
        {R"("1000")", ",", 0, "1000"},
        {"2.5", ",", 0, "2.5"},
        {R"(C:\x\y.exe)", ",", 0, R"(C:\x\y.exe)"},
        // Blanks are never trimmed: a literal with a blank beside it is a bare word.
        {R"( "a")", ",", 0, ""},
        {R"("a" )", ",", 0, ""},
        // Inner quotes of a literal stay; no escapes.
        {R"("say "hi"")", ",", 0, R"(say "hi")"},
        {R"("")", ",", 0, ""},
        // Variables: exact names, mode 1 yields the name of a missing one.
        {"set.name", ",", 0, "Tom"},
        {"set.NAME", ",", 0, "NAME"},
        {"set.Total", ",", 0, "upper"},
        {"set.total", ",", 0, "total"},
        // Other prefixes.
        {"str.r", ",", 0, "\r\n"},
        {"str.x", ",", 0, ""},
        {"OS.get_clipboard", ",", 0, "OS.get_clipboard"},
        {"os.nothing", ",", 0, ""},
        {"me.nothing", ",", 0, ""},
        {"mouse.nothing", ",", 0, ""},
        // The comma escape arrives as the marker and becomes a comma in values only.
        {R"("atarnevik_dou_b")", ",", 0, "a,b"},
        {"atarnevik_dou_b", ",", 0, ""},
        // A text without the separator serves every index; a missing field fails.
        {R"("x")", ":", 5, "x"},
        {R"("a":"b")", ":", 1, "b"},
        {R"("a","b")", ",", 2, nullptr},
        {R"("a","b")", ",", -1, nullptr},
        // The empty separator: a non-empty text is one field.
        {R"("a,b")", "", 0, "a,b"},
        {"set.name", "", 0, "Tom"},
        {"set.name", "", 1, nullptr},
        {"", "", 4, ""},
        // Templates.
        {"Hello +?+, you are +?++(set.name+set.age)", "", 0, "Hello Tom, you are 30"},
        {"x+?+y+?++(set.name)", "", 0, "xTomyTom"},
        {"a+?+b+?+c+?++(set.name+set.age)", "", 0, "aTomb30c+?+"},
        {"a+?++(set.name+set.age+set.x)", "", 0, "aTom"},
        {"a+?++(\"q\")", "", 0, "a"},             // list items are expanded, not evaluated
        {"Hello +?+(set.name)", "", 0, nullptr},  // one "+": the "+(" is gone afterwards
        {"x)", ",", 0, nullptr},                  // ends with ")" but has no "+("
        {"\"", ",", 0, nullptr},                  // a lone double quote
        {"a+?++(set.name)tarnevik_dou_)", "", 0, "aTom"},
    };
    for (const auto& c : cases) {
        const QString args = QString::fromUtf8(c.args);
        const QString sep = QString::fromUtf8(c.separator);
        if (c.expected) {
            EXPECT_EQ(GetArgument(run, args, sep, c.index, 1), QString::fromUtf8(c.expected))
                << c.args << " [" << c.separator << "] " << c.index;
        } else {
            EXPECT_THROW(GetArgument(run, args, sep, c.index, 1), ScriptError)
                << c.args << " [" << c.separator << "] " << c.index;
        }
    }
}

TEST_F(Arguments, ModeZeroGivesEmptyForMissingVariables) {
    EXPECT_EQ(GetArgument(run, QStringLiteral("set.n"), QStringLiteral(","), 0, 1), u"n");
    EXPECT_EQ(GetArgument(run, QStringLiteral("set.n"), QStringLiteral(","), 0, 0), u"");
    EXPECT_EQ(EvaluateArgument(run, QStringLiteral("a+?++(set.n)"), 0), u"a");
    EXPECT_EQ(EvaluateArgument(run, QStringLiteral("a+?++(set.n)"), 1), u"an");
}

TEST_F(Arguments, TextTypedAfterTheKeyword) {
    const struct {
        const char* keyword;
        const char* name;
        const char* expected;
    } cases[] = {
        {"kw red,green,blue", "me.enter_input", "red,green,blue"},
        {"kw red,green,blue", "me.enter_input_1", "red"},
        {"kw red,green,blue", "me.enter_input_2", "green"},
        {"kw red,green,blue", "me.enter_input_9", ""},
        {"kw red,green,blue", "me.enter_input_0", ""},
        {"kw red,green,blue", "me.enter_input_x", ""},
        {"kw a b", "me.enter_input", "a b"},
        {"kw", "me.enter_input", ""},
        {"kw", "me.enter_input_1", ""},
        {"kw solo", "me.enter_input_1", "solo"},
    };
    for (const auto& c : cases) {
        host.keyword = QString::fromUtf8(c.keyword);
        EXPECT_EQ(ExpandVariable(run, QString::fromUtf8(c.name), 1), QString::fromUtf8(c.expected))
            << c.keyword << " / " << c.name;
    }
}

TEST_F(Arguments, PathNamesOfTheRunningScript) {
    run.scriptPath = QStringLiteral(R"(D:\w\x\main.wf)");
    EXPECT_EQ(ExpandVariable(run, QStringLiteral("os.path_pfold"), 1), u"D:/w/x");
    // The rewrite to "/" is kept in the shared path.
    EXPECT_EQ(run.scriptPath, u"D:/w/x/main.wf");
    EXPECT_EQ(ExpandVariable(run, QStringLiteral("os.path_ppfold"), 1), u"D:/w");
    run.scriptPath = QStringLiteral("main.wf");
    EXPECT_EQ(ExpandVariable(run, QStringLiteral("os.path_pfold"), 1), u"");

    run.workflowName = QStringLiteral("demo");
    EXPECT_EQ(ExpandVariable(run, QStringLiteral("os.path_package"), 1),
              temp.path() + QStringLiteral("/config/apps/demo"));
    EXPECT_EQ(ExpandVariable(run, QStringLiteral("os.path_package_name"), 1), u"demo");
    EXPECT_FALSE(ExpandVariable(run, QStringLiteral("os.path_desktop"), 1).isEmpty());
}

TEST_F(Arguments, PromptTextAndDroppedFile) {
    host.promptText = QStringLiteral("typed");
    EXPECT_EQ(ExpandVariable(run, QStringLiteral("me.text_input"), 1), u"typed");

    const QString dropped = temp.filePath(QStringLiteral("dropped.txt"));
    QFile file(dropped);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("one\r\ntwo\nthree");
    file.close();
    host.dropped = dropped;
    EXPECT_EQ(ExpandVariable(run, QStringLiteral("me.drag"), 1), dropped);
    EXPECT_EQ(ExpandVariable(run, QStringLiteral("me.drag_text"), 1), u"onetwothree");
    host.dropped = temp.filePath(QStringLiteral("missing.txt"));
    EXPECT_EQ(ExpandVariable(run, QStringLiteral("me.drag_text"), 1), u"");
}

TEST_F(Arguments, GetFieldDoesNotEvaluate) {
    EXPECT_EQ(GetField(QStringLiteral("300:200"), QStringLiteral(":"), 0), u"300");
    EXPECT_EQ(GetField(QStringLiteral("300:200"), QStringLiteral(":"), 1), u"200");
    EXPECT_EQ(GetField(QStringLiteral("300"), QStringLiteral(":"), 1), u"300");
    EXPECT_EQ(GetField(QStringLiteral("\"a\":b"), QStringLiteral(":"), 0), u"\"a\"");
    EXPECT_THROW(GetField(QStringLiteral("1:2"), QStringLiteral(":"), 2), ScriptError);
    EXPECT_EQ(TextAfterFirstSpace(QStringLiteral("kw a b")), u"a b");
    EXPECT_EQ(TextAfterFirstSpace(QStringLiteral("kw")), u"");
    EXPECT_EQ(TextAfterFirstSpace(QStringLiteral("kw ")), u"");
}

TEST_F(Arguments, VariablesAreExactAndAcceptTheEmptyName) {
    run.variables.set(QStringLiteral("x"), QStringLiteral("a"));
    run.variables.set(QStringLiteral("x"), QStringLiteral("b"));
    run.variables.set(QString(), QStringLiteral("empty name"));
    EXPECT_EQ(run.variables.value(QStringLiteral("x")), u"b");
    EXPECT_EQ(run.variables.value(QStringLiteral("X")), u"");
    EXPECT_EQ(run.variables.value(QString()), u"empty name");
    EXPECT_EQ(ExpandVariable(run, QStringLiteral("set."), 1), u"empty name");
}

namespace {

// Template evaluation as plainly written, each placeholder searched for from the start of
// the text: slow on long lines, but the meaning the fast evaluation must keep.
QString ReferenceTemplate(RunContext& run, const QString& token, int mode) {
    QString t = token;
    const qsizetype p = t.indexOf(u"+(");
    if (p < 0)
        throw ScriptError("no list");
    const qsizetype close = t.indexOf(u')', p);
    const QString list = t.mid(p + 2, close - (p + 2));
    const QString placeholder = QStringLiteral("+?+");
    if (!list.contains(u'+')) {
        t.replace(placeholder, ExpandVariable(run, list, mode));
    } else {
        for (const QString& item : list.split(u'+')) {
            const qsizetype at = t.indexOf(placeholder);
            if (at >= 0)
                t.replace(at, placeholder.size(), ExpandVariable(run, item, mode));
        }
    }
    const qsizetype cut = t.indexOf(u"+(");
    if (cut < 0)
        throw ScriptError("list gone");
    return t.left(cut);
}

}  // namespace

// Values that hold placeholders, or parts of one that join the text around them, are
// filled as if every placeholder were searched for from the start of the text.
TEST_F(Arguments, TemplateValuesThatHoldPlaceholders) {
    run.variables.set("p", "+?+");
    run.variables.set("q", "?+");
    run.variables.set("r", "+?");
    run.variables.set("s", "+");
    run.variables.set("open", "+(");
    const struct {
        const char* token;
        const char* expected;
    } cases[] = {
        {"[+?+]+?++(set.p+set.q+\"z\")", "[?+]"},  // a value filled into the one before
        {"a+?+b+?++(set.p+\"x\"+set.q)", "ab?+"},
        {"+?+?+b+?++(set.s+set.q+\"z\")", "?+b"},      // "+" and the "?+" after it make one
        {"a+?++?++?++(set.r+set.s+set.q)", "a?++?+"},  // "+?" and the "+" after it make one
        {"a+?+b+(set.open+set.p)", "a"},               // a value that holds "+(" cuts early
        {"+?+)+?++(set.p)", "+?+)+?+"},                // one item: values are not searched
    };
    for (const auto& c : cases) {
        const QString token = QString::fromUtf8(c.token);
        EXPECT_EQ(ReferenceTemplate(run, token, 1), QString::fromUtf8(c.expected)) << c.token;
        EXPECT_EQ(EvaluateArgument(run, token, 1), QString::fromUtf8(c.expected)) << c.token;
    }
    // Random templates over the characters that matter agree with the plain evaluation.
    QRandomGenerator random(11);
    const QString letters = QStringLiteral("+?()a");
    const QStringList items = {"set.p", "set.q", "set.r", "set.s", "set.open", "x", "\"y\""};
    for (int round = 0; round < 20000; ++round) {
        QString token;
        for (int n = random.bounded(12); n > 0; --n)
            token += letters.at(random.bounded(letters.size()));
        token += QStringLiteral("+(");
        for (int n = random.bounded(5); n >= 0; --n)
            token += items.at(random.bounded(items.size())) + u'+';
        token.chop(random.bounded(2));
        token += u')';
        QString expected;
        bool fails = false;
        try {
            expected = ReferenceTemplate(run, token, 1);
        } catch (const ScriptError&) {
            fails = true;
        }
        if (fails) {
            EXPECT_THROW(EvaluateArgument(run, token, 1), ScriptError) << token.toStdString();
        } else {
            EXPECT_EQ(EvaluateArgument(run, token, 1), expected) << token.toStdString();
        }
    }
}

// A line of a megabyte is evaluated in time that grows with its length, not its square:
// each form took minutes when every item searched the whole line again.
TEST_F(Arguments, MegabyteTemplateLinesEndQuickly) {
    const int items = 512 * 1024;
    QString manyItems = QStringLiteral("x+(");
    for (int i = 0; i < items; ++i)
        manyItems += QStringLiteral("a+");
    manyItems.back() = u')';
    const QString nestedLists = QStringLiteral("+(").repeated(items) + u')';
    QString manyPlaceholders =
        u'<' + QStringLiteral("+?+").repeated(items / 2) + QStringLiteral(">+(");
    for (int i = 0; i < items / 2; ++i)
        manyPlaceholders += QStringLiteral("set.w+");
    manyPlaceholders.back() = u')';
    const struct {
        const char* form;
        QString args;
        QString value;
    } cases[] = {
        {"x+(a+a+...+a)", manyItems, "x"},
        {"+(+(+(...", nestedLists, ""},
        {"+?++?+...+(set.w+...)", manyPlaceholders, u'<' + QString(items / 2, u'w') + u'>'},
    };
    for (const auto& c : cases) {
        ASSERT_GE(c.args.size(), 1 << 20) << c.form;  // a megabyte of ASCII at least
        // Through the interpreter, as a script line; a generous bound: a linear evaluation
        // takes milliseconds, the quadratic one took minutes.
        QElapsedTimer clock;
        clock.start();
        RunScript({QStringLiteral("set.w \"w\""), QStringLiteral("set.v ") + c.args});
        EXPECT_LT(clock.elapsed(), 20000) << c.form;
        // The value, read before the end of a run empties the variables.
        run.variables.set("w", "w");
        RunSetCommand(run, "v", c.args);
        const QString value = run.variables.value("v");
        EXPECT_TRUE(value == c.value)
            << c.form << ": " << value.size() << " characters, " << value.left(20).toStdString();
    }
}
