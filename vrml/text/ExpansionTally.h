#pragma once
// How large and how deep a world becomes once every USE and every PROTO
// instance is expanded, counted while the pre-pass reads it. The engine
// copies a PROTO's body for each instance while it parses, and its actions
// walk a node again for each USE: both must be known before the engine
// starts. Counts saturate instead of overflowing.
#include <cstdint>
#include <vector>

namespace vrml {

struct Expansion {
    std::uint64_t nodes = 0;   // as the engine's actions walk them: a USE counts again
    int depth = 0;             // nesting levels from where it starts to its deepest point
    std::uint64_t made = 0;    // nodes the engine makes of it: a USE makes none
    std::uint64_t copies = 0;  // of those, copied from PROTO bodies (the costly kind)
};

class ExpansionTally {
  public:
    // A node opens at the nesting depth of its type name; an instance of a
    // PROTO brings that PROTO's body along.
    void beginNode(int depth, const Expansion* protoBody = nullptr);
    // The node closes; its expansion is kept for the DEF id (when >= 0).
    Expansion endNode(int defId);
    // A USE at the nesting depth of its name counts its DEF's expansion again.
    void use(int defId, int depth);
    // A PROTO body opens at the nesting depth inside its '{'.
    void beginBody(int depth);
    Expansion endBody();

    bool insideBody() const;  // the absolute depth of what is open is not known yet
    // What is open adds up to, from the start of the world: nodes of the
    // world so far, the depth of the innermost open node's deepest point,
    // and every copy the engine makes, those for the PROTO bodies included
    // (a body's own instances are made where it is declared).
    Expansion openTotal() const;

  private:
    struct Open {
        int base = 0;  // nesting depth where it starts
        Expansion sum;
        const Expansion* body = nullptr;
        bool isBody = false;
    };
    void addInto(Open& parent, int at, const Expansion& part);

    Open top_;
    std::vector<Open> open_;
    std::vector<Expansion> defs_;  // by DEF id
    int bodies_ = 0;
    std::uint64_t declaredCopies_ = 0;  // made for the bodies of PROTOs as they are declared
};

// a + b, and a * b, held at the largest value instead of wrapping.
std::uint64_t saturatingAdd(std::uint64_t a, std::uint64_t b);
std::uint64_t saturatingMul(std::uint64_t a, std::uint64_t b);

}  // namespace vrml
