#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

using ofIndexType = uint32_t;

// Calls f(a, b, c) with the vertex indices of every whole triangle of vertexCount vertices taken
// three at a time (no indices) or through indices, in order; a trailing part of a triangle and
// indices past the last vertex are skipped. What every path of the renderer draws of a mesh.
template <class F> void ofForEachTriangle(size_t vertexCount, const std::vector<ofIndexType>& indices, F&& f) {
    const auto count = static_cast<ofIndexType>(vertexCount);
    const size_t n = indices.empty() ? vertexCount : indices.size();
    auto index = [&](size_t k) { return indices.empty() ? ofIndexType(k) : indices[k]; };
    for (size_t k = 0; k + 2 < n; k += 3) {
        const ofIndexType a = index(k), b = index(k + 1), c = index(k + 2);
        if (a < count && b < count && c < count) f(a, b, c);
    }
}
