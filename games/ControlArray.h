#pragma once

#include <QPointer>

#include <cstdint>
#include <vector>

// Controls that repeat on a window, kept by index. Each member carries its index from
// construction (Member::Index()); the window wires every member to one handler per event,
// which reads the index of the member it receives. An index without a member gives nullptr.
template <class Member>
class ControlArray
{
public:
    // Adds a member under its own index; a later member with the same index replaces it.
    void Add(Member* member)
    {
        const std::int64_t index = member->Index();
        if (index < 0)
            return;
        if (std::size_t(index) >= members_.size())
            members_.resize(std::size_t(index) + 1);
        members_[std::size_t(index)] = member;
    }

    // The member with that index, or nullptr.
    Member* operator()(std::int64_t index) const
    {
        if (index < 0 || std::size_t(index) >= members_.size())
            return nullptr;
        return members_[std::size_t(index)].data();
    }

private:
    std::vector<QPointer<Member>> members_;
};
