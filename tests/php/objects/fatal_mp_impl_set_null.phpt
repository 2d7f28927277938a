--TEST--
dictiterator_mp_impl_set refuses PHP null
--FILE--
<?php
$set = new_objset();
$it = obj_getdictiterator(objset_createdict($set));
dictiterator_mp_impl_set($it, null);
--EXPECTF--

Fatal error: Type error in argument 2 of DictIterator_mp_impl_set. Expected SWIGTYPE_p_QVX_DictIterator in %s on line %d
