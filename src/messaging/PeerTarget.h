#pragma once

#include <memory>
#include <vector>

namespace oudiro {

// The receivers of a scope's next signal: one peer, or a group with at most one peer left out.
// The group is read when the signal is sent, so the target must be used in the call chain that set it.
template <class TPeer>
class PeerTarget {
public:
    using PeerPtr = std::shared_ptr<TPeer>;
    using PeerList = std::vector<PeerPtr>;

    void SetTargetPeer(PeerPtr peer) {
        _targetPeer = std::move(peer);
        _targetGroup = nullptr;
        _exception = nullptr;
    }
    // The group must outlive the send that follows.
    void SetTargetPeerGroup(const PeerList& group) {
        _targetGroup = &group;
        _targetPeer = nullptr;
        _exception = nullptr;
    }
    // Set after the group.
    void SetTargetPeerGroupException(PeerPtr peer) { _exception = std::move(peer); }

    const PeerPtr& TargetPeer() const { return _targetPeer; }
    const PeerPtr& TargetPeerGroupException() const { return _exception; }
    bool isMultipleTargets() const { return _targetGroup != nullptr; }

    // Calls fn for each receiver: the one peer, or every peer of the group in its order except the
    // excepted one (by identity). The group is copied first, so a send that changes it is harmless.
    template <class Fn>
    void ForEachTarget(Fn&& fn) const {
        if (_targetGroup) {
            PeerList group = *_targetGroup;
            for (const PeerPtr& peer : group)
                if (peer && peer != _exception) fn(*peer);
        } else if (_targetPeer) {
            fn(*_targetPeer);
        }
    }

private:
    PeerPtr _targetPeer;
    const PeerList* _targetGroup = nullptr;
    PeerPtr _exception;
};

}  // namespace oudiro
