/*
 * Holds keyopen's editor settings and turns a command line into targets. Each entry's keyword, the
 * text before its first ":", is compared with each key from the command. The target after the ":"
 * is added once per matching key, and KeyopenLaunch hands this function to OpenTargets.
 */
#include "tools/keyopen/keyopen_launch.h"

#include "tools/keyword_list/data_file.h"

namespace keyopen {

const keywordlist::KeywordProgram& Program() {
    static const keywordlist::KeywordProgram program{
        QStringLiteral("keyopen"), QStringLiteral("pro=keyopen&ver=1.0"),
        QStringLiteral("file path cannot be empty"),
        QStringLiteral("file path cannot contain a line break"), false};
    return program;
}

QStringList KeyopenTargets(const QString& commandText, const QStringList& entryLines) {
    // Example: "A,a" gives the keys "a" and "a", so an entry with the keyword "A" is opened twice.
    // "a, b" keeps " b", blank included.
    const QStringList keys = commandText.toLower().split(u',');
    QStringList targets;
    for (const QString& line : entryLines) {
        const QString keyword = keywordlist::SplitAtColon(line, QStringLiteral("l"));
        for (const QString& key : keys) {
            if (keywordlist::KeywordMatches(keyword, key))
                targets.append(keywordlist::SplitAtColon(line, QStringLiteral("r")));
        }
    }
    return targets;
}

void KeyopenLaunch(const QString& commandText, const QString& dataPath) {
    keywordlist::OpenTargets(commandText, dataPath, KeyopenTargets);
}

}  // namespace keyopen
