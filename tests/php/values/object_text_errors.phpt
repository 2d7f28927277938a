--TEST--
an object without __toString given as text is a catchable error the error handler may take; a __toString that throws ends the script
--FILE--
<?php
function as_text($value) {
    $v = new_vectorstring();
    vectorstring_push($v, $value);
    return var_export(vectorstring_get($v, 0), true);
}
class Plain { public $a = 1; }

echo "-- an error handler that takes the error: a notice, and the text reads \"Object\"\n";
set_error_handler(function ($level, $message) { echo "handler($level): $message\n"; return true; });
echo as_text(new Plain), "\n";
restore_error_handler();

echo "-- otherwise the script ends\n";
$prelude = 'function as_text($value) { $v = new_vectorstring(); vectorstring_push($v, $value); return vectorstring_get($v, 0); }'
    . ' class Plain { public $a = 1; }'
    . ' class Thrower { function __toString() { throw new Exception("no text"); } }';
$cases = array(
    'no handler' => 'echo as_text(new Plain);',
    'a handler that declines' => 'set_error_handler(function () { echo "declined\n"; return false; }); echo as_text(new Plain);',
    '__toString throws' => 'try { echo as_text(new Thrower); } catch (Exception $e) { echo "caught\n"; }',
);
foreach ($cases as $name => $code) {
    $out = shell_exec(getenv('VLM_PHPT_PHP') . ' -r ' . escapeshellarg($prelude . ' ' . $code . ' echo "after\n";') . ' 2>&1');
    // The level's wording is the engine's own ("Catchable fatal error" or
    // "Recoverable fatal error" for a catchable one).
    $out = preg_replace('/^(Catchable|Recoverable) fatal error: /m', 'catchable error: ', trim($out));
    $out = preg_replace(array('/ in Command line code on line \d+/', "/\n+/"), array('', "\n"), $out);
    echo "$name:\n$out\n";
}
--EXPECT--
-- an error handler that takes the error: a notice, and the text reads "Object"
handler(4096): Object of class Plain could not be converted to string
handler(8): Object of class Plain to string conversion
'Object'
-- otherwise the script ends
no handler:
catchable error: Object of class Plain could not be converted to string
a handler that declines:
declined
catchable error: Object of class Plain could not be converted to string
__toString throws:
Fatal error: Method Thrower::__toString() must not throw an exception
