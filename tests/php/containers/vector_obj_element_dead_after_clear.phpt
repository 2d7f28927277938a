--TEST--
an object element taken with get no longer converts once clear removed it
--FILE--
<?php
$v = new_vectorobj(1);
$element = vectorobj_get($v, 0);
vectorobj_clear($v);
vectorobj_push($v, new_obj());
echo "using the removed element\n";
vectorobj_push($v, $element);
echo "not reached\n";
--EXPECTF--
using the removed element

Fatal error: Type error in argument 2 of VectorObj_push. Expected SWIGTYPE_p_korvane__SDF__Obj in %s on line %d
