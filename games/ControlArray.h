#pragma once

#include <cstdint>
#include <map>

// Controls that repeat on a window, kept by their index. Each member carries its index from
// construction (Index()); an index without a member finds nullptr. The window owns the
// members as its Qt children; the array only finds them.
template <class T>
class ControlArray
{
public:
    void Add(T* member) { members_[member->Index()] = member; }

    T* operator()(std::int64_t index) const
    {
        const auto found = members_.find(index);
        return found == members_.end() ? nullptr : found->second;
    }

    // The members in index order.
    const std::map<std::int64_t, T*>& Members() const { return members_; }

private:
    std::map<std::int64_t, T*> members_;
};
