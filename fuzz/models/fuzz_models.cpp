// libFuzzer entry: arbitrary bytes through every response model and every getter. The models
// read whatever the server sends, so no input may crash them or read out of bounds.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "models/ModelExercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    ModelExercise::exerciseJson(
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
