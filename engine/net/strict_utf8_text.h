#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace engine {

// The text of `bytes` when they are proper UTF-8 made of sequences of one to three bytes
// (every character in the Basic Multilingual Plane), a leading byte-order mark dropped;
// nothing otherwise (a broken, over-long or surrogate sequence, a four-byte sequence, a
// sequence cut at the end). For such bytes IsUtf8 and a UTF-8 decoder agree, or the bytes
// are ASCII, which reads the same in every code page of the system; so this is the quick
// road to what BytesToText gives.
//
// A large input is cut at sequence boundaries into stretches that several threads decode
// at once, each into its own part of the text: the characters of a stretch are counted
// first (one per byte that is no continuation byte), which fixes where each part begins.
//
// The text is written into the memory of `recycled` when no one else holds that text and
// its room fits the result closely (a page fetched again into the variable that holds the
// last one): memory fresh from the system costs more to fill than the decoding itself.
std::optional<QString> StrictUtf8Text(const QByteArray& bytes, QString recycled = {});

}  // namespace engine
