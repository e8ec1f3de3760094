#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QTreeWidget>

#include <cstdint>
#include <map>
#include <utility>

// The repeated controls of the preferences window: one element class per control array, each
// a control of its kind that knows its index from construction, and the arrays that keep them.
namespace VoreinMenueElemente {

// A control of kind Base that carries its index within its array. The constructor only sets
// the index: no text, no geometry, no handler, no parent.
template <class Base>
class IndexedControl : public Base
{
public:
    explicit IndexedControl(std::int64_t index)
        : Base(nullptr)
        , index_(index)
    {
    }

    std::int64_t Index() const { return index_; }

private:
    const std::int64_t index_;
};

// Untyped view of a control array, so that the window can look a member up by the array's name.
class ControlArrayBase
{
public:
    virtual ~ControlArrayBase() = default;
    virtual const QString& Name() const = 0;
    virtual QWidget* Widget(std::int64_t index) const = 0;
};

// The members of one control array by index; an index without a member gives nullptr.
template <class Element>
class ControlArray : public ControlArrayBase
{
public:
    explicit ControlArray(QString name)
        : name_(std::move(name))
    {
    }

    const QString& Name() const override { return name_; }

    // Adds a member under the array's name and its own index.
    void Register(Element* member)
    {
        member->setObjectName(name_);
        members_[member->Index()] = member;
    }

    Element* operator()(std::int64_t index) const
    {
        const auto it = members_.find(index);
        return it == members_.end() ? nullptr : it->second.data();
    }

    QWidget* Widget(std::int64_t index) const override { return (*this)(index); }

private:
    QString name_;
    std::map<std::int64_t, QPointer<Element>> members_;
};

// The eleven element classes; the handlers of the window tell a member's array by its class.
class Abbrechen : public IndexedControl<QPushButton> { public: using IndexedControl::IndexedControl; };
class OK : public IndexedControl<QPushButton> { public: using IndexedControl::IndexedControl; };
class NameText : public IndexedControl<QLabel> { public: using IndexedControl::IndexedControl; };
class Name : public IndexedControl<QLineEdit> { public: using IndexedControl::IndexedControl; };
class VerwendText : public IndexedControl<QLabel> { public: using IndexedControl::IndexedControl; };
class RandomPlay : public IndexedControl<QCheckBox> { public: using IndexedControl::IndexedControl; };
class Letter : public IndexedControl<QCheckBox> { public: using IndexedControl::IndexedControl; };
class KeyPress : public IndexedControl<QCheckBox> { public: using IndexedControl::IndexedControl; };
class Memory : public IndexedControl<QCheckBox> { public: using IndexedControl::IndexedControl; };
class GuessNumber : public IndexedControl<QCheckBox> { public: using IndexedControl::IndexedControl; };
class Dateien : public IndexedControl<QTreeWidget> { public: using IndexedControl::IndexedControl; };

} // namespace VoreinMenueElemente
