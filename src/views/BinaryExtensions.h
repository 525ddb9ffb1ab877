#pragma once

#include "encoding/ISignalReader.h"
#include "encoding/ISignalWriter.h"
#include "engine/Math.h"

namespace oudiro::Loomwork {

// A two-component vector in the binary streams: x, then y, each a 32-bit little-endian float.
struct BinaryExtensions {
    static void Write(ISignalWriter& writer, Vector2 vector) {
        writer.Write(vector.x);
        writer.Write(vector.y);
    }
    static Vector2 ReadVector2(ISignalReader& reader) {
        const float x = reader.ReadFloat();
        const float y = reader.ReadFloat();
        return {x, y};
    }
};

}  // namespace oudiro::Loomwork
