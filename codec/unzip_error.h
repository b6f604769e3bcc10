#pragma once

#include <QString>

#include "codec/inflate.h"

namespace codec {

// What went wrong while the ZIP reader read a directory or wrote an entry, with the
// message each is reported with.
enum class UnzipError {
    None,
    MappingFailed,            // "Error mapping file " and the path
    NoArchive,                // "No archive to open"
    UnknownHeader,            // "Unknown header"
    InvalidCentralHeader,     // "Invalid center header"
    InvalidZip64EndRecord,    // "Invalid Zip64 end record"
    OverlappingEntries,       // "Overlapping entries"
    FolderNotCreated,         // "Error creating folder"
    OutputFolderNotCreated,   // "Error creating output folder"
    InvalidLocalSignature,    // "Invalid signature"
    EncryptionNotSupported,   // "Encryption not supported"
    UnReduceNotSupported,     // "UnReduce not supported"
    CompressionNotSupported,  // "Compression not supported"
    StoredDataTooLong,        // "OutStream overflow"
    DataEndsShort,            // "InStream depleated"
    CrcMismatch,              // "CRC error in file " and the entry's name
    DecodingFailed,           // the decoder's message for `decoderError`
};

// One error of the reader: what went wrong and what it concerns.
struct UnzipFailure {
    UnzipError error = UnzipError::None;
    InflateError decoderError = InflateError::None;  // for DecodingFailed
    QString subject;  // the path of MappingFailed, the entry name of CrcMismatch

    // The message, as the reader reports it; "" for None.
    QString Message() const;
};

}  // namespace codec
