#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ofDrawList.h"
#include "ofRenderBackend.h"

// A backend without a context: it draws nothing and keeps a record of what it was given, so that
// drawing code can be tested without a display. The renderer draws to one of these whenever no
// context is attached.
class ofNullBackend final : public ofRenderBackend {
  public:
    struct Submit {
        ofPrimitive primitive;
        size_t vertices;
        size_t indices;
        ofDrawState state;
    };
    struct MeshDraw {
        uint64_t meshId;
        size_t vertices;
        ofPolyRenderMode mode;
        ofColor color;
        ofMatrix4x4 matrix;
    };
    struct Viewport {
        int windowWidth = 0, windowHeight = 0, framebufferWidth = 0, framebufferHeight = 0;
    };

    bool attach(const ofShaderSources&) override { return true; }
    void detach() override {}
    bool hasContext() const override { return false; }
    ofShaderSources getToolkitSources() const override { return {}; }

    void setViewport(int windowWidth, int windowHeight, int framebufferWidth, int framebufferHeight) override;
    void clear(const ofColor& background) override;
    bool submit(const ofDrawList& batch, const ofDrawState& state) override;
    bool drawMesh(const ofMeshDraw& draw) override;
    void releaseMesh(uint64_t meshId) override;
    ofMeshBufferInfo getMeshBufferInfo(uint64_t) const override { return {}; } // never any buffers
    void finish() override { ++finishes; }
    ofFramePixels readPixels() override; // empty, counted

    void forget(); // clears the record

    // The record, oldest first.
    std::vector<Submit> submits;
    std::vector<MeshDraw> meshDraws;
    std::vector<ofColor> clears; // the background of each clear
    std::vector<uint64_t> releasedMeshes;
    Viewport viewport; // the last one set
    int readBacks = 0;
    int finishes = 0;
};
