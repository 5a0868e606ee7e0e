// Replaced by the mesh cut sources.
namespace holdrun::slicing {
int MeshCutPlaceholder() { return 0; }
}  // namespace holdrun::slicing
