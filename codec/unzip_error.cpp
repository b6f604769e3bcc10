/*
 * Builds the text each reader error is reported with: fixed wording for most, the failure's
 * subject appended for mapping and CRC errors, and the decoder's own message for the three cases
 * that share decoder wording.
 */
#include "codec/unzip_error.h"

namespace codec {

QString UnzipFailure::Message() const {
    switch (error) {
        case UnzipError::None:
            return {};
        case UnzipError::MappingFailed:
            return QStringLiteral("Error mapping file ") + subject;
        case UnzipError::NoArchive:
            return QStringLiteral("No archive to open");
        case UnzipError::UnknownHeader:
            return QStringLiteral("Unknown header");
        case UnzipError::InvalidCentralHeader:
            return QStringLiteral("Invalid center header");
        case UnzipError::InvalidZip64EndRecord:
            return QStringLiteral("Invalid Zip64 end record");
        case UnzipError::OverlappingEntries:
            return QStringLiteral("Overlapping entries");
        case UnzipError::FolderNotCreated:
            return QStringLiteral("Error creating folder");
        case UnzipError::OutputFolderNotCreated:
            return QStringLiteral("Error creating output folder");
        case UnzipError::InvalidLocalSignature:
            return QStringLiteral("Invalid signature");
        case UnzipError::EncryptionNotSupported:
            return QStringLiteral("Encryption not supported");
        case UnzipError::UnReduceNotSupported:
            return QStringLiteral("UnReduce not supported");
        case UnzipError::CompressionNotSupported:
            return QStringLiteral("Compression not supported");
        case UnzipError::StoredDataTooLong:
            // Stored data running past its size, and data ending early, reuse the decoder's
            // overflow and depletion messages, so a stored entry reports these in the same words
            // as a deflated one.
            return QString::fromLatin1(InflateMessage(InflateError::OutStreamOverflow));
        case UnzipError::DataEndsShort:
            return QString::fromLatin1(InflateMessage(InflateError::InStreamDepleted));
        case UnzipError::CrcMismatch:
            return QStringLiteral("CRC error in file ") + subject;
        case UnzipError::DecodingFailed:
            // decoderError is read only in this case; for every other error its value has no
            // effect on the message.
            return QString::fromLatin1(InflateMessage(decoderError));
    }
    // Reached only for a value outside the enumeration, which then reads as an empty message.
    return {};
}

}  // namespace codec
