#include "codec/name_pattern.h"

namespace codec {

namespace {

// Matches one "[...]" list at `p` (just after the "[") against `c`; moves `p` past the
// "]". False with p at the end when the list is not closed.
bool MatchList(QStringView pattern, qsizetype& p, QChar c, bool& closed) {
    bool negate = false;
    if (p < pattern.size() && pattern[p] == u'!') {
        negate = true;
        ++p;
    }
    bool found = false;
    closed = false;
    while (p < pattern.size()) {
        const QChar first = pattern[p];
        if (first == u']') {
            closed = true;
            ++p;
            break;
        }
        if (p + 2 < pattern.size() && pattern[p + 1] == u'-' && pattern[p + 2] != u']') {
            if (first <= c && c <= pattern[p + 2])
                found = true;
            p += 3;
        } else {
            if (first == c)
                found = true;
            ++p;
        }
    }
    return found != negate;
}

}  // namespace

bool MatchesNamePattern(QStringView text, QStringView pattern) {
    qsizetype t = 0;
    qsizetype p = 0;
    // The last "*" seen and the text position it is tried at: on a mismatch the star takes
    // one more character.
    qsizetype starP = -1;
    qsizetype starT = 0;
    while (t < text.size()) {
        bool step = false;
        qsizetype next = p;
        if (p < pattern.size()) {
            const QChar pc = pattern[p];
            if (pc == u'*') {
                starP = ++p;
                starT = t;
                continue;
            }
            if (pc == u'?') {
                step = true;
                next = p + 1;
            } else if (pc == u'#') {
                step = text[t] >= u'0' && text[t] <= u'9';
                next = p + 1;
            } else if (pc == u'[') {
                next = p + 1;
                bool closed;
                step = MatchList(pattern, next, text[t], closed);
                if (!closed)
                    return false;
            } else {
                step = pc == text[t];
                next = p + 1;
            }
        }
        if (step) {
            p = next;
            ++t;
        } else if (starP >= 0) {
            p = starP;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

}  // namespace codec
