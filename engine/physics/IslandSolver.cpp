/*
 * Chooses between two Bullet solvers for each solveGroup call, by the masses its constraints join.
 * The preparing, finishing and resetting calls go to both, since one step may use either or both.
 * The counters restart in prepareSolve.
 */
#include "engine/physics/IslandSolver.h"

#include <btBulletDynamicsCommon.h>

namespace engine {

bool IslandSolver::needsDirect(btTypedConstraint** constraints, int count) {
    for (int i = 0; i < count; ++i) {
        const btTypedConstraint& c = *constraints[i];
        // Inverse masses have the same ratio as masses. For 1 kg and 20 kg they are 1 and 0.05,
        // and 1 > 0.05 * 10 selects the direct solver; for 1 kg and 5 kg, 1 > 0.2 * 10 fails.
        btScalar a = c.getRigidBodyA().getInvMass(), b = c.getRigidBodyB().getInvMass();
        if (a <= 0 || b <= 0) continue;  // held against something that does not move
        if (a > b * kDirectMassRatio || b > a * kDirectMassRatio) return true;
    }
    return false;
}

void IslandSolver::prepareSolve(int bodies, int manifolds) {
    directIslands_ = iterativeIslands_ = 0;
    iterative_.prepareSolve(bodies, manifolds);
    direct_.prepareSolve(bodies, manifolds);
}

btScalar IslandSolver::solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                  int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                  const btContactSolverInfo& info, btIDebugDraw* debugDrawer, btDispatcher* dispatcher) {
    // Only constraints are examined, so a large mass ratio across a mere contact stays iterative.
    bool direct = needsDirect(constraints, numConstraints);
    ++(direct ? directIslands_ : iterativeIslands_);
    btSequentialImpulseConstraintSolver& solver = direct ? direct_ : iterative_;
    return solver.solveGroup(bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer,
                             dispatcher);
}

void IslandSolver::allSolved(const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
    iterative_.allSolved(info, debugDrawer);
    direct_.allSolved(info, debugDrawer);
}

void IslandSolver::reset() {
    iterative_.reset();
    direct_.reset();
}

}  // namespace engine
