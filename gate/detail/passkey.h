// What only the gate can make: the objects its actions take come from its
// own openers, which judge them first. Nothing outside gate/ includes
// gate/detail/ (scripts/check-layers.sh).
#pragma once

namespace gate::detail {

class Passkey {
public:
    explicit Passkey() = default;
};

}  // namespace gate::detail
