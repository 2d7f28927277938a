--TEST--
a hook's value whose class of the same name is abstract, an interface or a trait is a plain object
--FILE--
<?php
// Each kind of class declaration in a script of its own.
$hooks = '
class Hooks {
    function FindTextHandler($found, $selection) {
        printf("%s holding a %s resource, page %d\n", get_class($selection), get_resource_type($selection->_cPtr),
            selection_getpagenum($selection));
    }
    function CreateTileProc($channel, $cell, $x, $y, $width, $height, $size) {
        printf("%s holding a %s resource\n", get_class($size), get_resource_type($size->_cPtr));
    }
}
$cb = new_callback(new Hooks);
callback_staticfindtexthandler(true, new_selection(), $cb);
callback_staticcreatetileproc($cb, "c", 1, 2, 3, 4, 5, 6, true, true, 7, false, 1, 2, 3, 4, 5, 6);
echo "done\n";
';
$kinds = array(
    'abstract class' => 'abstract class Selection {} abstract class long_long { abstract function f(); }',
    'interface' => 'interface Selection {} interface long_long {}',
    'trait' => 'trait Selection {} trait long_long {}',
    'class' => 'class Selection { public $_cPtr; } class long_long { public $_cPtr; }',
);
foreach ($kinds as $kind => $declarations) {
    echo "-- $kind\n";
    echo shell_exec(getenv('VLM_PHPT_PHP') . ' -r ' . escapeshellarg($declarations . $hooks) . ' 2>&1');
}
--EXPECT--
-- abstract class
stdClass holding a _p_korvane__PDF__Selection resource, page 0
stdClass holding a _p_long_long resource
done
-- interface
stdClass holding a _p_korvane__PDF__Selection resource, page 0
stdClass holding a _p_long_long resource
done
-- trait
stdClass holding a _p_korvane__PDF__Selection resource, page 0
stdClass holding a _p_long_long resource
done
-- class
Selection holding a _p_korvane__PDF__Selection resource, page 0
long_long holding a _p_long_long resource
done
