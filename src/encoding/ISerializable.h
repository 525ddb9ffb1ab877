#pragma once

#include <concepts>

#include "encoding/ISignalReader.h"
#include "encoding/ISignalWriter.h"

namespace oudiro {

// A record that writes its own fields in its own order and reads them back in the same order.
class ISerializable {
public:
    virtual ~ISerializable() = default;
    virtual void Serialize(ISignalWriter& writer) const = 0;
    virtual void Deserialize(ISignalReader& reader) = 0;
};

// Value types such as Card serialise without a virtual base; templates accept either kind.
template <class T>
concept Serializable = std::default_initializable<T> &&
    requires(T t, const T ct, ISignalWriter& w, ISignalReader& r) {
    ct.Serialize(w);
    t.Deserialize(r);
};

}  // namespace oudiro
