--TEST--
the iterator's core handle: its box frees only itself, and a handle adopted twice is not freed twice
--INI--
velmora_host.test=1
--FILE--
<?php
$set = new_objset();
$d = objset_createdict($set);
obj_putnumber($d, "a", 1);
obj_putnumber($d, "b", 2);
$it = obj_getdictiterator($d);

// The box is owned by its resource; releasing it leaves the iterator working.
$box = dictiterator_mp_impl_get($it);
echo get_resource_type($box), " owned ", swig_VelmoraPHP_get_newobject($box), "\n";
unset($box);
echo obj_getname(dictiterator_key($it)), "\n";

// Storing a handle: the iterator now walks with it.
$other = obj_find($d, "b");
dictiterator_mp_impl_set($it, dictiterator_mp_impl_get($other));
echo obj_getname(dictiterator_key($it)), "\n";

// Adopted by a second iterator too: the first destroy frees the core
// iterator, every later use or destroy is a core error, not a crash.
$twin = new_dictiterator(dictiterator_mp_impl_get($other));
dictiterator_destroy($twin);
foreach ([
    function () use ($it) { return dictiterator_key($it); },
    function () use ($other) { return dictiterator_destroy($other); },
    function () use ($it) { return new_dictiterator($it); },
] as $call) {
    try { $call(); echo "no exception\n"; } catch (Exception $e) { printf("%s (%d)\n", $e->getMessage(), $e->getCode()); }
}
unset($it, $other, $twin);

// A copy that the core cannot make gives no resource.
$fresh = obj_getdictiterator($d);
velmora_test_fail_next('QVX_DictIteratorAssign', 'no copy');
try { $c = new_dictiterator($fresh); } catch (Exception $e) { printf("%s (%d)\n", $e->getMessage(), $e->getCode()); }
var_dump(isset($c));
// Nor does a lookup whose copy into the result fails.
velmora_test_fail_next('QVX_DictIteratorAssign', 'no copy of the result');
try { $f = obj_find($d, "a"); } catch (Exception $e) { printf("%s (%d)\n", $e->getMessage(), $e->getCode()); }
var_dump(isset($f));
echo "done\n";
--EXPECT--
_p_QVX_DictIterator owned 1
a
b
QVX_DictIteratorKey: invalid iterator handle (-3)
QVX_DictIteratorDestroy: invalid iterator handle (-3)
QVX_DictIteratorAssign: invalid iterator handle (-3)
no copy (-3)
bool(false)
no copy of the result (-3)
bool(false)
done
