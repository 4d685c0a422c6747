// Shared code of the content generators lives in tools/common.
namespace vl::tools {}
