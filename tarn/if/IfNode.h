#pragma once
// The tree node of interface parts: an owned list of children and a parent link. Walks go
// through Accept with a visitor (enter, children in order, leave).
#include <cstdint>

class IfNode;
class IfParts;
class IfVisitor;

// A doubly linked list of node pointers; the first cell's previous link is the last cell.
class IfNodeList {
  public:
    struct Cell {
        Cell* prev;
        Cell* next;
        IfNode* item;
    };

    IfNodeList() = default;
    ~IfNodeList();
    IfNodeList(const IfNodeList&) = delete;
    IfNodeList& operator=(const IfNodeList&) = delete;

    int Append(IfNode* item);
    // -1 puts the item first, k after the item at index k, past the end appends.
    int Insert(IfNode* item, int32_t position);
    // Removes the first cell holding the item; nothing when absent.
    void Remove(IfNode* item);
    IfNode* GetAt(int32_t index) const;
    int32_t IndexOf(const IfNode* item) const;
    int32_t GetCount() const { return count_; }
    Cell* GetHead() const { return head_; }
    void Clear();

  private:
    Cell* head_ = nullptr;
    int32_t count_ = 0;
};

class IfNode {
  public:
    IfNode() = default;
    // Deletes every child, then the list.
    virtual ~IfNode();
    IfNode(const IfNode&) = delete;
    IfNode& operator=(const IfNode&) = delete;

    virtual int Accept(IfVisitor* visitor);
    virtual IfParts* AsParts() { return nullptr; }

    void AddChild(IfNode* node);
    void RemoveChild(IfNode* node);
    void InsertChild(IfNode* node, int32_t position);

    IfNodeList& GetChildren() { return children_; }
    const IfNodeList& GetChildren() const { return children_; }
    IfNode* GetParent() const { return parent_; }
    bool HasChildren() const { return children_.GetCount() > 0; }

  protected:
    void DeleteChildren();

  private:
    IfNodeList children_;
    IfNode* parent_ = nullptr;
};
