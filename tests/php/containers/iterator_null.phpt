--TEST--
an iterator without a core iterator refuses to walk with "Null Iterator"
--INI--
velmora_host.test=1
--FILE--
<?php
function attempt(callable $call) {
    try {
        $result = $call();
        return 'gave ' . (is_resource($result) ? get_resource_type($result) : var_export($result, true));
    } catch (Exception $e) {
        return sprintf('"%s" code %d', $e->getMessage(), $e->getCode());
    }
}

velmora_test_log_enable(true);
foreach (['gschangesiterator', 'uint32iterator', 'pageiterator', 'chariterator'] as $class) {
    $it = call_user_func("new_$class");
    printf("%s: %s, owns %d\n", $class, get_resource_type($it), swig_VelmoraPHP_get_newobject($it));
    foreach (['next', 'current', 'hasnext', 'destroy'] as $op) {
        printf("  %-8s %s\n", $op, attempt(function () use ($class, $op, $it) {
            return call_user_func("{$class}_$op", $it);
        }));
    }
    // The bare handle: a new cell each time, holding the null handle.
    $cell = call_user_func("{$class}_mp_impl_get", $it);
    printf("  mp_impl_get: %s, owns %d\n", get_resource_type($cell), swig_VelmoraPHP_get_newobject($cell));
    // Adopting the null handle gives another empty iterator.
    $adopted = call_user_func("new_$class", $cell);
    printf("  adopted: %s; next %s\n", get_resource_type($adopted),
        attempt(function () use ($class, $adopted) { return call_user_func("{$class}_next", $adopted); }));
    printf("  copy of an empty one: %s\n", attempt(function () use ($class, $it) {
        return call_user_func("new_$class", $it);
    }));
}
unset($it, $cell, $adopted);
// Only the copies and destroys of empty generic iterators reached the core;
// releasing the empty iterators made no core call.
foreach (velmora_test_log() as $entry) if (strpos($entry['function'], 'QVX_Iterator') === 0) printf("%s%s\n", $entry['function'], $entry['failed'] ? ' (failed)' : '');
--EXPECT--
gschangesiterator: _p_korvane__Common__IteratorT_int_t, owns 1
  next     "Null Iterator" code -3
  current  "Null Iterator" code -3
  hasnext  "Null Iterator" code -3
  destroy  gave NULL
  mp_impl_get: _p_QVX_Iterator, owns 1
  adopted: _p_korvane__Common__IteratorT_int_t; next "Null Iterator" code -3
  copy of an empty one: "Null Iterator" code -3
uint32iterator: _p_korvane__Common__IteratorT_unsigned_int_t, owns 1
  next     "Null Iterator" code -3
  current  "Null Iterator" code -3
  hasnext  "Null Iterator" code -3
  destroy  gave NULL
  mp_impl_get: _p_QVX_Iterator, owns 1
  adopted: _p_korvane__Common__IteratorT_unsigned_int_t; next "Null Iterator" code -3
  copy of an empty one: "QVX_IteratorAssign: null source iterator" code -3
pageiterator: _p_korvane__Common__IteratorT_korvane__PDF__Page_t, owns 1
  next     "Null Iterator" code -3
  current  "Null Iterator" code -3
  hasnext  "Null Iterator" code -3
  destroy  gave NULL
  mp_impl_get: _p_QVX_Iterator, owns 1
  adopted: _p_korvane__Common__IteratorT_korvane__PDF__Page_t; next "Null Iterator" code -3
  copy of an empty one: "QVX_IteratorAssign: null source iterator" code -3
chariterator: _p_korvane__Common__IteratorT_QVX_chardata_t, owns 1
  next     "Null Iterator" code -3
  current  "Null Iterator" code -3
  hasnext  "Null Iterator" code -3
  destroy  gave NULL
  mp_impl_get: _p_QVX_Iterator, owns 1
  adopted: _p_korvane__Common__IteratorT_QVX_chardata_t; next "Null Iterator" code -3
  copy of an empty one: "QVX_IteratorAssign: null source iterator" code -3
QVX_IteratorDestroy
QVX_IteratorDestroy
QVX_IteratorAssign (failed)
QVX_IteratorDestroy
QVX_IteratorAssign (failed)
QVX_IteratorDestroy
QVX_IteratorAssign (failed)
