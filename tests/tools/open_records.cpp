/*
 * Installs a recorder program in a temporary folder and names it in TARNEVIK_OPEN_RUNNER, both for
 * this process and through Environment() for started programs. Take reads the recorded commands
 * back, checking and dropping the runner path that leads each record, and the destructor unsets
 * the variable.
 */
#include "tests/tools/open_records.h"

#include <gtest/gtest.h>

#include <algorithm>

OpenRecords::OpenRecords() {
    runner_ = recorder_.install(dir_.filePath(QStringLiteral("runner")));
    qputenv("TARNEVIK_OPEN_RUNNER", runner_.toLocal8Bit());
}

OpenRecords::~OpenRecords() {
    qunsetenv("TARNEVIK_OPEN_RUNNER");
}

QProcessEnvironment OpenRecords::Environment() const {
    QProcessEnvironment env;
    env.insert(QStringLiteral("TARNEVIK_OPEN_RUNNER"), runner_);
    return env;
}

QList<QStringList> OpenRecords::Take(int count) {
    QList<QStringList> records;
    for (int i = 0; i < count; ++i) {
        const auto record = recorder_.next();
        if (!record) {
            ADD_FAILURE() << "only " << i << " of " << count << " opens arrived";
            break;
        }
        // The first field of a record must be the runner's own path.
        EXPECT_EQ(record->value(0), runner_);
        records.append(record->mid(1));
    }
    // After the expected count, this waits 300 more for any extra open.
    EXPECT_TRUE(recorder_.noneWithin(300)) << "more than " << count << " opens";
    std::sort(records.begin(), records.end());
    return records;
}

QStringList XdgOpen(const QString& target) {
    return {QStringLiteral("xdg-open"), target};
}
