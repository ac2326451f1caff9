// The exchange-file reader on raw bytes, through the path the program takes at start: the
// bytes are the file JWC_TEMP.TXT and LoadExchangeFile reads it, choosing CP932, UTF-8 or UTF-16
// by the byte-order mark. Whatever the bytes, the model's counts and index stay consistent,
// and a file with the UTF-8 mark is marked to be written back in UTF-8.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "model/Drawing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInitProcess();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Drawing g;
    FuzzReadModel(g, bytes);
    FuzzCheckModel(g);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        FUZZ_CHECK(g.Header().utf8, QStringLiteral("a UTF-8 file is not written back in UTF-8"));
    return 0;
}
