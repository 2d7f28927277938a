#!/bin/sh
# The module must export get_module and must not define any engine symbol:
# those are resolved from the host process, as for any PHP extension.
set -eu
so=$1
defined=$(nm -D --defined-only "$so" | awk '{print $3}')
echo "$defined" | grep -qx get_module || { echo "get_module is not exported"; exit 1; }
engine='^(_?zend_|_?zval|_emalloc|_efree|_estrndup|convert_to_|_convert_to_|_array_init|add_next_index_|call_user_function|_object_init|executor_globals|compiler_globals|gc_remove_zval_from_buffer|_zend_)'
if echo "$defined" | grep -E "$engine"; then echo "engine symbols defined in the module"; exit 1; fi
undefined=$(nm -D --undefined-only "$so" | awk '{print $2}')
for s in zend_error _emalloc _zend_list_find zend_register_resource; do
  echo "$undefined" | grep -qx "$s" || { echo "$s is not imported"; exit 1; }
done
echo "exports ok: $(echo "$defined" | grep -c .) defined symbols"
