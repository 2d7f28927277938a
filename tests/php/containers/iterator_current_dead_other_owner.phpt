--TEST--
a current element taken from one owner of a core iterator dies when another owner destroys it
--SKIPIF--
<?php if (!function_exists('velmora_test_record_iterator')) echo "skip the host offers no iterator producers";
--INI--
velmora_host.test=1
--FILE--
<?php
$record = pack('Vx4ddPVx4', 65, 1.0, 2.0, 0, 1);
$first = new_chariterator(velmora_test_record_iterator($record, strlen($record)));
$second = new_chariterator(chariterator_mp_impl_get($first));
$current = chariterator_current($second);
printf("current: %d\n", qvx_chardata_char_code_get($current));
chariterator_destroy($first);
echo "using the element of the destroyed core iterator\n";
qvx_chardata_char_code_get($current);
echo "not reached\n";
--EXPECTF--
current: 65
using the element of the destroyed core iterator

Fatal error: Type error in argument 1 of QVX_chardata_char_code_get. Expected SWIGTYPE_p_QVX_chardata in %s on line %d
