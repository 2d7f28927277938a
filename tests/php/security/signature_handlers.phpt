--TEST--
signature handlers: a script object bound to a director; the member functions run the base operations, never the script's
--FILE--
<?php
class Signer {
    public $_cPtr;
    public $calls = array();
    function __construct() { $this->_cPtr = new_signaturehandler($this); }
    function GetName() { $this->calls[] = 'GetName'; return 'Signer'; }
    function AppendData($data) { $this->calls[] = 'AppendData'; }
    function Reset() { $this->calls[] = 'Reset'; return true; }
    function CreateSignature() { $this->calls[] = 'CreateSignature'; return 'sig'; }
    function c_Clone() { $this->calls[] = 'c_Clone'; return new Signer(); }
}
$signer = new Signer();
var_dump(get_resource_type($signer->_cPtr), swig_VelmoraPHP_get_newobject($signer->_cPtr));
$attempts = array(
    'getname' => function ($h) { return signaturehandler_getname($h); },
    'appenddata' => function ($h) { return signaturehandler_appenddata($h, "ab\0c"); },
    'appenddata of a number' => function ($h) { return signaturehandler_appenddata($h, 12); },
    'reset' => function ($h) { return signaturehandler_reset($h); },
    'createsignature' => function ($h) { return signaturehandler_createsignature($h); },
    'c_clone' => function ($h) { return signaturehandler_c_clone($h); },
);
foreach (array('the object' => $signer, 'its resource' => $signer->_cPtr) as $which => $h) {
    echo "-- $which\n";
    foreach ($attempts as $what => $f) {
        try {
            var_dump($f($h));
        } catch (Exception $e) {
            printf("%s: %d %s\n", $what, $e->getCode(), $e->getMessage());
        }
    }
}
// The script's methods were never called.
var_dump($signer->calls);
// A handler is released with its resource, and its director lets its object go.
$signer->_cPtr = null;
$signer = null;
echo "released\n";
--EXPECT--
string(33) "_p_korvane__SDF__SignatureHandler"
int(1)
-- the object
getname: -3 korvane::SDF::SignatureHandler::GetName not implemented.
appenddata: -3 korvane::SDF::SignatureHandler::AppendData not implemented.
appenddata of a number: -3 korvane::SDF::SignatureHandler::AppendData not implemented.
reset: -3 korvane::SDF::SignatureHandler::Reset not implemented.
createsignature: -3 korvane::SDF::SignatureHandler::Generate not implemented.
c_clone: -3 Unknown error
-- its resource
getname: -3 korvane::SDF::SignatureHandler::GetName not implemented.
appenddata: -3 korvane::SDF::SignatureHandler::AppendData not implemented.
appenddata of a number: -3 korvane::SDF::SignatureHandler::AppendData not implemented.
reset: -3 korvane::SDF::SignatureHandler::Reset not implemented.
createsignature: -3 korvane::SDF::SignatureHandler::Generate not implemented.
c_clone: -3 Unknown error
array(0) {
}
released
