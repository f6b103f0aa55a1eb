/*
 * Tests the body type, then the exact shape, because QueryAABB matches bounding boxes only.
 */
#include "QueryCallback.h"

bool QueryCallback::ReportFixture(b2Fixture* candidate) {
    if (candidate->GetBody()->GetType() != b2_dynamicBody) return true;
    if (!candidate->TestPoint(point)) return true;
    fixture = candidate;
    return false;
}
