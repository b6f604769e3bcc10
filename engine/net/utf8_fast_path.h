#pragma once

namespace engine {

// Decodes UTF-8 into UTF-16 sixteen bytes at a time, taking only what is certainly proper
// UTF-8 of one- to three-byte sequences: it stops before anything else (a four-byte
// sequence, an over-long form, a surrogate, a stray continuation byte) and when fewer than
// 16 bytes or 16 places before `outEnd` are left, so that a byte-by-byte walk can take
// over at a sequence boundary. Advances `p` and `out`; writes nothing at or past `outEnd`.
void DecodeUtf8FastPath(const unsigned char*& p, const unsigned char* end, char16_t*& out,
                        const char16_t* outEnd);

}  // namespace engine
