#pragma once

#include <QByteArray>
#include <QString>

namespace engine {

// Sends the local file `file` to `url` as an HTTP POST whose "multipart/form-data" body
// holds that one file as the part `field` with the Content-Type `contentType`, and returns
// the response text whatever its status. Note the order: content type before field name.
//
// "" when nothing was sent (no file at the path, a bad address) or no response arrived.
// Throws ScriptError when the file exists but cannot be read. `file` is sent as written
// (folders included); "\" in it is read as "/" to find the file.
QString UploadFile(const QString& url, const QString& file, const QString& contentType,
                   const QString& field);

// The steps of an upload, exposed for tests.

// `n` characters drawn at random from 0-9, A-Z and a-z.
QString RandomAlnum(int n);
// A new boundary: 27 "-" and 13 random letters and digits.
QString NewBoundary();
// The part header: the template's "{field}", then "{file}", then "{ct}" replaced, each
// replacement working on the text the previous one produced; ends with an empty line. In
// the names a double quote is written as %22, and in all three values CR and LF as %0D and
// %0A, so that no value can end its line or the header early.
QString PartHeader(const QString& field, const QString& file, const QString& contentType);
// "--" boundary CR LF, the part header, the file's bytes unchanged, CR LF "--" boundary "--"
// CR LF. Texts are written in the system's code page (UTF-8), so ASCII stays one byte per
// character.
QByteArray BuildMultipartBody(const QByteArray& bytes, const QString& boundary, const QString& file,
                              const QString& field, const QString& contentType);

}  // namespace engine
