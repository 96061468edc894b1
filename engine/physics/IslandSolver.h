#pragma once
// The physics world's constraint solver: each island of bodies joined by joints and contacts is solved by the
// cheapest solver that keeps its joints stiff. An island where a joint holds two moving bodies of very different
// mass (a light guide locked to the world carrying a heavy cart) needs Bullet's direct (MLCP, Dantzig) solver,
// which iterative solving would let sag; every other island — a train whose cars ride guides that do not move
// under them, a stack of boxes — gets Bullet's sequential impulse solver, several times cheaper.
// Internal to engine/physics.
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/MLCPSolvers/btDantzigSolver.h>
#include <BulletDynamics/MLCPSolvers/btMLCPSolver.h>

namespace engine {

class IslandSolver : public btConstraintSolver {
public:
    // Above this ratio of the masses of two moving bodies a joint joins, the island is solved directly.
    static constexpr float kDirectMassRatio = 10;

    IslandSolver() : direct_(&lcp_) {}

    void prepareSolve(int bodies, int manifolds) override;
    btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                        btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info,
                        btIDebugDraw* debugDrawer, btDispatcher* dispatcher) override;
    void allSolved(const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;
    void reset() override;
    btConstraintSolverType getSolverType() const override { return BT_SEQUENTIAL_IMPULSE_SOLVER; }

    // Islands solved by each in the last step (for tests and benchmarks).
    int directIslands() const { return directIslands_; }
    int iterativeIslands() const { return iterativeIslands_; }

private:
    static bool needsDirect(btTypedConstraint** constraints, int count);

    btSequentialImpulseConstraintSolver iterative_;
    btDantzigSolver lcp_;
    btMLCPSolver direct_;
    int directIslands_ = 0, iterativeIslands_ = 0;
};

}  // namespace engine
