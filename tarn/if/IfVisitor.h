#pragma once
// The walker protocol of part trees: Enter answers whether to descend into the node's children,
// Leave gives the walk's result for the node. Visitors live on the caller's stack for one walk.
class IfNode;

class IfVisitor {
  public:
    IfVisitor() = default;
    virtual ~IfVisitor() = default;
    IfVisitor(const IfVisitor&) = delete;
    IfVisitor& operator=(const IfVisitor&) = delete;

    virtual int Enter(IfNode*) { return 1; }
    virtual int Leave(IfNode*) { return 1; }
};
