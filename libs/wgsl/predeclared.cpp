// The names every WGSL module has without declaring them: types, type
// generators and built-in functions. A name missing here would refuse a
// valid stage, so the list errs towards more: a call the translator does
// not know is still refused by it.
#include <algorithm>
#include <array>

#include "wgsl/body.hpp"

namespace wgsl {
namespace {

constexpr auto names = [] {
    std::array<std::string_view, 202> list{
        // types and type generators
        "bool", "f16", "f32", "f64", "i32", "u32", "i64", "u64", "vec2", "vec3", "vec4", "vec2f", "vec3f", "vec4f",
        "vec2h", "vec3h", "vec4h", "vec2i", "vec3i", "vec4i", "vec2u", "vec3u", "vec4u", "mat2x2", "mat2x3", "mat2x4",
        "mat3x2", "mat3x3", "mat3x4", "mat4x2", "mat4x3", "mat4x4", "mat2x2f", "mat2x3f", "mat2x4f", "mat3x2f",
        "mat3x3f", "mat3x4f", "mat4x2f", "mat4x3f", "mat4x4f", "mat2x2h", "mat2x3h", "mat2x4h", "mat3x2h", "mat3x3h",
        "mat3x4h", "mat4x2h", "mat4x3h", "mat4x4h", "array", "atomic", "ptr", "sampler", "sampler_comparison",
        "texture_1d", "texture_2d", "texture_2d_array", "texture_3d", "texture_cube", "texture_cube_array",
        "texture_multisampled_2d", "texture_depth_multisampled_2d", "texture_external", "texture_storage_1d",
        "texture_storage_2d", "texture_storage_2d_array", "texture_storage_3d", "texture_depth_2d",
        "texture_depth_2d_array", "texture_depth_cube", "texture_depth_cube_array", "binding_array",
        "acceleration_structure", "ray_query",
        // built-in functions
        "bitcast", "all", "any", "select", "arrayLength", "abs", "acos", "acosh", "asin", "asinh", "atan", "atanh",
        "atan2", "ceil", "clamp", "cos", "cosh", "countLeadingZeros", "countOneBits", "countTrailingZeros", "cross",
        "degrees", "determinant", "distance", "dot", "dot4U8Packed", "dot4I8Packed", "exp", "exp2", "extractBits",
        "faceForward", "firstLeadingBit", "firstTrailingBit", "floor", "fma", "fract", "frexp", "insertBits",
        "inverseSqrt", "ldexp", "length", "log", "log2", "max", "min", "mix", "modf", "normalize", "pow",
        "quantizeToF16", "radians", "reflect", "refract", "reverseBits", "round", "saturate", "sign", "sin", "sinh",
        "smoothstep", "sqrt", "step", "tan", "tanh", "transpose", "trunc", "outerProduct", "inverse", "dpdx",
        "dpdxCoarse", "dpdxFine", "dpdy", "dpdyCoarse", "dpdyFine", "fwidth", "fwidthCoarse", "fwidthFine",
        "textureDimensions", "textureGather", "textureGatherCompare", "textureLoad", "textureNumLayers",
        "textureNumLevels", "textureNumSamples", "textureSample", "textureSampleBias", "textureSampleCompare",
        "textureSampleCompareLevel", "textureSampleGrad", "textureSampleLevel", "textureSampleBaseClampToEdge",
        "textureStore", "atomicLoad", "atomicStore", "atomicAdd", "atomicSub", "atomicMax", "atomicMin", "atomicAnd",
        "atomicOr", "atomicXor", "atomicExchange", "atomicCompareExchangeWeak", "pack4x8snorm", "pack4x8unorm",
        "pack4xI8", "pack4xU8", "pack4xI8Clamp", "pack4xU8Clamp", "pack2x16snorm", "pack2x16unorm", "pack2x16float",
        "unpack4x8snorm", "unpack4x8unorm", "unpack4xI8", "unpack4xU8", "unpack2x16snorm", "unpack2x16unorm",
        "unpack2x16float", "storageBarrier", "textureBarrier", "workgroupBarrier", "workgroupUniformLoad",
        "rayQueryInitialize", "rayQueryProceed", "rayQueryGetCommittedIntersection",
        "rayQueryGetCandidateIntersection"};
    std::ranges::sort(list);
    return list;
}();

}  // namespace

bool predeclared(std::string_view name) {
    // Subgroup and quad operations are named here so that their use is
    // reported as the refused capability it is.
    for (std::string_view family : {"subgroup", "quad"})
        if (name.size() > family.size() && name.starts_with(family) && name[family.size()] >= 'A' &&
            name[family.size()] <= 'Z')
            return true;
    return std::ranges::binary_search(names, name);
}

}  // namespace wgsl
