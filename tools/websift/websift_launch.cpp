/*
 * Builds websift's editor settings once, on the first call of Program, and turns a command text
 * into the addresses that WebsiftLaunch hands, with the data path, to keywordlist::OpenTargets.
 */
#include "tools/websift/websift_launch.h"

#include "tools/keyword_list/data_file.h"

namespace websift {

const keywordlist::KeywordProgram& Program() {
    static const keywordlist::KeywordProgram program{
        QStringLiteral("websift"), QStringLiteral("pro=websift&ver=1.1"),
        QStringLiteral("URL can notbe empty"), QStringLiteral("URL cannot contain a line break"),
        true};
    return program;
}

QStringList WebsiftTargets(const QString& commandText, const QStringList& entryLines) {
    QString command = commandText.toLower();
    command.replace(u'，', u',');
    // For "wiki cats and dogs" the keyword is "wiki" and the query "cats and dogs": only the first
    // blank splits.
    const qsizetype blank = command.indexOf(u' ');
    const QString keyword = blank < 0 ? QString() : command.left(blank);
    const QString query = blank < 0 ? command : command.mid(blank + 1);

    QStringList targets;
    for (const QString& line : entryLines) {
        if (!keywordlist::KeywordMatches(keywordlist::SplitAtColon(line, QStringLiteral("l")),
                                         keyword)) {
            continue;
        }
        QString target = keywordlist::SplitAtColon(line, QStringLiteral("r"));
        // With the query "cats and dogs", an address holding "{QUERY}" or "{query}" gets "cats and
        // dogs" in its place.
        target.replace(QStringLiteral("{query}"), query, Qt::CaseInsensitive);
        targets.append(target);
    }
    return targets;
}

void WebsiftLaunch(const QString& commandText, const QString& dataPath) {
    keywordlist::OpenTargets(commandText, dataPath, WebsiftTargets);
}

}  // namespace websift
